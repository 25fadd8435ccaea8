#pragma once

#include "data/models.h"

// Records of the platform console: kept as the server's objects and read leniently by key, so
// figures the console does not know yet need no change here.
namespace orv {

class PlatformStats {
public:
    explicit PlatformStats(Json raw = Json::object()) : m_raw(std::move(raw)) {}
    const Json& raw() const { return m_raw; }
    // A figure of one section ("businesses", "total"); missing numbers read as 0.
    double figure(std::string_view section, std::string_view key) const {
        return JsonRead::number(JsonRead::obj(m_raw, section), key);
    }
    QList<Json> devicesByPlatform() const { return objects(JsonRead::obj(m_raw, "devices"), "byPlatform"); }
    QList<Json> trend() const { return objects(m_raw, "trend"); }
    QList<Json> topBusinesses() const { return objects(m_raw, "topBusinesses"); }

private:
    static QList<Json> objects(const Json& map, std::string_view key) {
        return JsonRead::list(map, key, [](const Json& e) { return e; });
    }
    Json m_raw;
};

class PlatformCompany {
public:
    explicit PlatformCompany(Json raw = Json::object()) : m_raw(std::move(raw)) {}
    const Json& raw() const { return m_raw; }
    qint64 id() const { return JsonRead::integer(m_raw, "id"); }
    QString name() const { return JsonRead::str(m_raw, "name"); }
    OptString email() const { return JsonRead::strOrNull(m_raw, "email"); }
    OptString phone() const { return JsonRead::strOrNull(m_raw, "phone"); }
    OptString city() const { return JsonRead::strOrNull(m_raw, "city"); }
    OptString taxPin() const { return JsonRead::strOrNull(m_raw, "taxPin"); }
    OptString notes() const { return JsonRead::strOrNull(m_raw, "notes"); }
    bool isActive() const { return JsonRead::flag(m_raw, "isActive", true); }
    qint64 users() const { return JsonRead::integer(m_raw, "users"); }
    OptDate createdOn() const { return JsonRead::dateOrNull(m_raw, "createdOn"); }
    QList<TeamUser> team() const { return JsonRead::list(m_raw, "team", TeamUser::fromJson); }
    QList<UserDeviceRow> devices() const { return JsonRead::list(m_raw, "devices", UserDeviceRow::fromJson); }

private:
    Json m_raw;
};

} // namespace orv
