import QtQuick
import QtQuick.Controls
import Orvanta

FormPage {
    id: page
    property string email
    title: "Forgot password"
    ForgotPasswordViewModel {
        id: vm
        onOpenEmailCode: (email, purpose, retryAfter, devCode, notice) =>
            page.stack.push("qrc:/qt/qml/Orvanta/features/auth/EmailCodeScreen.qml",
                            { email: email, purpose: purpose, retryAfter: retryAfter, devCode: devCode, notice: notice })
    }
    Glass {
        width: parent.width
        height: form.implicitHeight + 40
        behind: page.backdropItem
        Column {
            id: form
            x: 20; y: 20
            width: parent.width - 40
            spacing: 12
            Label { text: "Set a new password"; font.family: Theme.font; font.pixelSize: 20; font.weight: Font.DemiBold; color: Theme.ink }
            Label { text: "We'll email you a 6-digit code."; font.family: Theme.font; font.pixelSize: 13; color: Theme.muted }
            TextInput { id: email; width: form.width; label: "Email"; text: page.email; onAccepted: vm.submit(text) }
            Banner { width: form.width; text: vm.error }
            PrimaryButton { width: form.width; text: "Email me a code"; busy: vm.busy; onClicked: vm.submit(email.text) }
        }
    }
}
