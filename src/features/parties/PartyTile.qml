import QtQuick
import QtQuick.Controls
import Orvanta

// One entry of a party list: avatar, name, phone · city (or the code), and the balance with
// "Owes you" / "You owe" under it when something is owed.
MoneyTile {
    id: tile
    required property var party   // the view-model's tile map
    title: party.title
    subtitle: party.subtitle
    leading: Avatar { name: tile.party.title; size: 44 }
    trailing: Column {
        visible: tile.party.balance.length > 0
        Label {
            anchors.right: parent.right
            text: tile.party.balance
            font.family: Theme.font; font.pixelSize: 15; font.weight: Font.DemiBold
            color: tile.party.owing ? Theme.red : Theme.ink
        }
        Label {
            anchors.right: parent.right
            visible: tile.party.note.length > 0
            text: tile.party.note
            font.family: Theme.font; font.pixelSize: 12; color: Theme.muted
        }
    }
}
