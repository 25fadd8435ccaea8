// orvanta-server: the stand-in business server for development, demos and tests.
#include "app.h"
#include "schema.h"
#include "seed.h"

#include <httplib.h>
#include <sodium.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {
// The signal handler reads this pointer. It is set only once the server exists, so before that a
// signal does nothing here.
httplib::Server* g_server = nullptr;
void stop(int) {
    if (g_server) g_server->stop();
}

void usage() {
    std::puts("usage: orvanta-server [--host ADDR] [--port N] [--data DIR] [--reset] [--demo-password TEXT]\n"
              "  --host           address to listen on (default 127.0.0.1)\n"
              "  --port           port (default 8765; 0 picks a free one and prints it)\n"
              "  --data           folder of the database (default ./orvanta-data)\n"
              "  --reset          start from a fresh database with the demo business\n"
              "  --demo-password  password of the demo accounts (default: $ORVANTA_DEMO_PASSWORD or demo1234)");
}
} // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1", data = "orvanta-data";
    int port = 8765;
    bool reset = false;
    orvs::Options options;
    // The environment is read before the arguments, so a --demo-password flag on the command line
    // overrides it.
    if (const char* env = std::getenv("ORVANTA_DEMO_PASSWORD"); env && *env) options.demoPassword = env;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the next argument by advancing `i`. A flag given last, with no value after it,
        // prints usage and exits with status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--host") host = value();
        else if (arg == "--port") port = std::atoi(value().c_str());
        else if (arg == "--data") data = value();
        else if (arg == "--reset") reset = true;
        else if (arg == "--demo-password") options.demoPassword = value();
        else {
            usage();
            // An unknown argument prints usage. "--help" exits with 0 and anything else exits with
            // 2.
            return arg == "--help" ? 0 : 2;
        }
    }
    // libsodium has to be initialised before any of its functions are used.
    if (sodium_init() < 0) {
        std::fputs("orvanta-server: libsodium failed to start\n", stderr);
        return 1;
    }
    std::filesystem::create_directories(data);
    const std::string file = (std::filesystem::path(data) / "orvanta.sqlite").string();
    // The write-ahead log and shared-memory files are removed with the database, so none of the
    // old database's files are left beside the new one.
    if (reset)
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);

    // The file is created if it is absent. Migration and demo seeding run before any route is
    // installed.
    orvs::Db db(file);
    orvs::migrate(db);
    orvs::seedDemo(db, options.demoPassword);

    httplib::Server server;
    // One thread per open connection: keep-alive clients hold theirs between requests.
    server.new_task_queue = [] { return new httplib::ThreadPool(256); };
    server.set_keep_alive_max_count(1000);
    server.set_payload_max_length(16 * 1024 * 1024);
    orvs::App app(db, options);
    app.install(server);

    g_server = &server;
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    // bind_to_any_port returns the port it chose, which is then printed so a caller can find the
    // server.
    if (port == 0) port = server.bind_to_any_port(host);
    else if (!server.bind_to_port(host, port)) {
        std::fprintf(stderr, "orvanta-server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::printf("orvanta-server listening on http://%s:%d/api\n", host.c_str(), port);
    std::fflush(stdout);
    // Blocks until stop() runs from SIGINT or SIGTERM; main then returns 0.
    server.listen_after_bind();
    return 0;
}
