pragma Singleton
import QtQuick

// The two themes: role colours, the typeface and the shapes screens rely on.
QtObject {
    property bool dark: false

    readonly property color primary: mix("#11677A", "#6CC5D1")
    readonly property color inkOnPrimary: mix("#FFFFFF", "#0B3C49")
    readonly property color secondary: mix("#1A8A9E", "#9ADBE4")
    readonly property color tertiary: "#F2A33A"
    readonly property color error: mix("#E5484D", "#FF8A8D")
    readonly property color surface: mix("#FFFFFF", "#0C2830")
    readonly property color ink: mix("#0E2A33", "#E7F3F6")
    readonly property color muted: mix("#5B7480", "#9DB7C0")
    readonly property color surfaceLowest: mix("#F8FBFC", "#061B22")
    readonly property color surfaceLow: mix("#F1F6F8", "#0C2830")
    readonly property color surfaceContainer: mix("#EAF1F4", "#CC12333D")
    readonly property color surfaceHigh: mix("#DDE8ED", "#1A3F4A")
    readonly property color outlineVariant: mix("#D5E2E8", "#214955")
    readonly property color inverseSurface: mix("#0B3C49", "#FFFFFF")
    readonly property color inkOnInverse: mix("#FFFFFF", "#0B3C49")
    readonly property color canvas: mix("#E6EFF3", "#061B22")
    readonly property color glassFill: mix("#B8FFFFFF", "#9912333D")
    readonly property color glassBorder: mix("#CCFFFFFF", "#14FFFFFF")

    // The brand palette.
    readonly property color deepTeal: "#0B3C49"
    readonly property color teal: "#11677A"
    readonly property color lightTeal: "#1A8A9E"
    readonly property color aqua: "#6CC5D1"
    readonly property color violet: "#7C6CF2"
    readonly property color amber: "#F2A33A"
    readonly property color green: "#22A06B"
    readonly property color red: "#E5484D"
    readonly property color slate: "#5B7480"

    readonly property string font: "Outfit"
    readonly property string icons: "Material Icons"
    readonly property int cardRadius: 26
    readonly property int fieldRadius: 18
    readonly property int sheetRadius: 32

    // 0 for the light theme, 1 for the dark one; a change of theme blends every role colour
    // over 350 ms instead of jumping.
    property real blend: dark ? 1 : 0
    Behavior on blend { NumberAnimation { duration: 350; easing.type: Easing.InOutQuad } }

    function mix(light, darkColor) {
        const a = Qt.lighter(light, 1.0), b = Qt.lighter(darkColor, 1.0), t = blend
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t)
    }
}
