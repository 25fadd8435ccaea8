import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvanta

// The root window: the router decides between splash, sign-in, the platform console and the shell.
ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: true
    title: App.title
    color: Theme.canvas
    font.family: Theme.font
    Material.theme: App.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary

    Binding { target: Theme; property: "dark"; value: App.dark }

    readonly property string location: App.router.location
    readonly property string area: location === "/splash" || location === "/" ? "splash"
                                  : location === "/login" ? "login"
                                  : location === "/platform" ? "platform" : "shell"

    Loader {
        anchors.fill: parent
        active: window.area !== "shell"
        sourceComponent: window.area === "splash" ? splash
                       : window.area === "login" ? login : platform
    }
    // The shell and all its screens load once someone is signed in, not before the first frame.
    Loader {
        anchors.fill: parent
        active: window.area === "shell"
        source: active ? Qt.resolvedUrl("../features/shell/AppShell.qml") : ""
    }
    Component { id: splash; SplashScreen {} }
    Component {
        id: login
        StackView {
            initialItem: LoginScreen {}
        }
    }
    Component {
        id: platform
        Item {
            AppBackdrop { anchors.fill: parent }
            EmptyView { anchors.centerIn: parent; width: 360; icon: "admin_panel_settings"; title: "Platform console"; message: "This area is on its way." }
        }
    }
}
