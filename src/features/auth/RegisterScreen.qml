import QtQuick
import QtQuick.Controls
import Orvanta

FormPage {
    id: page
    title: "Create your business"
    RegisterViewModel {
        id: vm
        onOpenEmailCode: (email, purpose, retryAfter, devCode, notice) =>
            page.stack.replace("qrc:/qt/qml/Orvanta/features/auth/EmailCodeScreen.qml",
                               { email: email, purpose: purpose, retryAfter: retryAfter, devCode: devCode, notice: notice })
        onSignedIn: page.stack.pop(null)
    }
    function submit() { vm.submit(business.text, first.text, last.text, email.text, phone.text, city.text, password.text) }

    Glass {
        width: parent.width
        height: form.implicitHeight + 40
        behind: page.backdropItem
        Column {
            id: form
            x: 20; y: 20
            width: parent.width - 40
            spacing: 12
            Label { text: "Start using Orvanta"; font.family: Theme.font; font.pixelSize: 20; font.weight: Font.DemiBold; color: Theme.ink }
            Label {
                width: form.width; wrapMode: Text.WordWrap
                text: "You become the business admin and add your team afterwards."
                font.family: Theme.font; font.pixelSize: 13; color: Theme.muted
            }
            TextInput { id: business; width: form.width; label: "Business name" }
            Row {
                spacing: 10
                TextInput { id: first; width: (form.width - 10) / 2; label: "First name" }
                TextInput { id: last; width: (form.width - 10) / 2; label: "Last name" }
            }
            TextInput { id: email; width: form.width; label: "Email (your sign-in)"; inputHints: Qt.ImhEmailCharactersOnly }
            Row {
                spacing: 10
                TextInput { id: phone; width: (form.width - 10) / 2; label: "Phone"; inputHints: Qt.ImhDialableCharactersOnly }
                TextInput { id: city; width: (form.width - 10) / 2; label: "Town / city" }
            }
            TextInput { id: password; width: form.width; label: "Password"; secret: true; onAccepted: page.submit() }
            Banner { width: form.width; text: vm.error; tintOpacity: 0.10 }
            PrimaryButton { width: form.width; text: "Create business"; busy: vm.busy; onClicked: page.submit() }
        }
    }
}
