import QtQuick
import QtQuick.Controls
import Orvanta

// "Choose customer": search the customers and tap one; "New" creates one and comes straight back.
PageScaffold {
    id: page
    property string type: "customer"
    title: "Choose customer"
    PartyPickerViewModel { id: vm; onClosed: party => page.close(party) }
    actions: ToolButton {
        contentItem: Row {
            spacing: 6
            Icon { name: "person_add"; size: 20; color: Theme.primary; anchors.verticalCenter: parent.verticalCenter }
            Label { text: "New"; color: Theme.primary; font.family: Theme.font; font.weight: Font.Medium; anchors.verticalCenter: parent.verticalCenter }
        }
        onClicked: vm.createNew()
    }
    TextInput {
        id: search
        width: parent.width
        placeholder: "Search"
        onTextChanged: vm.search = text
        Component.onCompleted: field.forceActiveFocus()
    }
    AsyncBody {
        width: parent.width
        loading: vm.loading
        error: vm.error
        onRetry: vm.retry()
        Column {
            width: parent.width
            spacing: 10
            Repeater {
                model: vm.parties
                delegate: PartyTile {
                    required property var modelData
                    party: modelData
                    width: parent.width
                    onTapped: vm.choose(modelData.id)
                }
            }
        }
    }
}
