import QtQuick
import QtQuick.Controls
import Orvanta

FormPage {
    id: page
    property string email
    property string purpose: "verify"
    property int retryAfter: 60
    property string devCode
    property string notice
    title: vm.title
    EmailCodeViewModel {
        id: vm
        email: page.email
        purpose: page.purpose
        onFinished: notice => {
            const login = page.stack.get(0)
            page.stack.pop(null)
            if (notice.length > 0 && login) login.notice = notice
        }
    }
    Component.onCompleted: { vm.start(retryAfter, devCode, notice); code.field.forceActiveFocus() }

    Glass {
        width: parent.width
        height: form.implicitHeight + 40
        behind: page.backdropItem
        Column {
            id: form
            x: 20; y: 20
            width: parent.width - 40
            spacing: 12
            Icon { name: "mark_email_unread"; size: 40; color: Theme.teal }
            Label { text: vm.heading; font.family: Theme.font; font.pixelSize: 20; font.weight: Font.DemiBold; color: Theme.ink }
            Label {
                width: form.width; wrapMode: Text.WordWrap; textFormat: Text.StyledText
                text: vm.explanation.replace(page.email, "<b>" + page.email + "</b>")
                font.family: Theme.font; font.pixelSize: 13; color: Theme.muted
            }
            TextInput {
                id: code
                width: form.width
                placeholder: "••••••"
                inputHints: Qt.ImhDigitsOnly
                field.horizontalAlignment: TextInput.AlignHCenter
                field.font.pixelSize: 26
                field.font.weight: Font.DemiBold
                field.font.letterSpacing: 12
                field.maximumLength: 6
                field.validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
                onTextChanged: vm.codeEdited(text, newPassword.text)
                onAccepted: vm.submit(text, newPassword.text)
            }
            TextInput {
                id: newPassword
                visible: page.purpose === "reset"
                width: form.width
                label: "New password"
                secret: true
                onAccepted: vm.submit(code.text, text)
            }
            Banner { width: form.width; text: vm.testModeText; tint: Theme.amber }
            Banner { width: form.width; text: vm.error.length === 0 ? vm.notice : ""; tint: Theme.green }
            Banner { width: form.width; text: vm.error }
            PrimaryButton { width: form.width; text: vm.buttonText; busy: vm.busy; onClicked: vm.submit(code.text, newPassword.text) }
            Button {
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                enabled: vm.wait === 0 && !vm.busy
                text: vm.resendText
                font.family: Theme.font
                font.capitalization: Font.MixedCase
                onClicked: vm.sendNewCode()
            }
        }
    }
}
