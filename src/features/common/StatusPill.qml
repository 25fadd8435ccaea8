import QtQuick
import Orvanta

// A status (name and key) as a pill in the status colour; nothing without a status.
Pill {
    property string name
    property string key
    visible: name.length > 0
    text: name
    tint: Format.statusColor(key)
}
