pragma Singleton
import QtQuick

// The two themes: role colours, the typeface and the shapes screens rely on.
QtObject {
    property bool dark: false

    readonly property color primary: dark ? "#6CC5D1" : "#11677A"
    readonly property color inkOnPrimary: dark ? "#0B3C49" : "#FFFFFF"
    readonly property color secondary: dark ? "#9ADBE4" : "#1A8A9E"
    readonly property color tertiary: "#F2A33A"
    readonly property color error: dark ? "#FF8A8D" : "#E5484D"
    readonly property color surface: dark ? "#0C2830" : "#FFFFFF"
    readonly property color ink: dark ? "#E7F3F6" : "#0E2A33"
    readonly property color muted: dark ? "#9DB7C0" : "#5B7480"
    readonly property color surfaceLowest: dark ? "#061B22" : "#F8FBFC"
    readonly property color surfaceLow: dark ? "#0C2830" : "#F1F6F8"
    readonly property color surfaceContainer: dark ? "#CC12333D" : "#EAF1F4"
    readonly property color surfaceHigh: dark ? "#1A3F4A" : "#DDE8ED"
    readonly property color outlineVariant: dark ? "#214955" : "#D5E2E8"
    readonly property color inverseSurface: dark ? "#FFFFFF" : "#0B3C49"
    readonly property color inkOnInverse: dark ? "#0B3C49" : "#FFFFFF"
    readonly property color canvas: dark ? "#061B22" : "#E6EFF3"
    readonly property color glassFill: dark ? "#9912333D" : "#B8FFFFFF"
    readonly property color glassBorder: dark ? "#14FFFFFF" : "#CCFFFFFF"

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

    Behavior on dark { enabled: false }
}
