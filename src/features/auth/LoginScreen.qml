import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvanta

FormPage {
    id: page
    maxWidth: 440
    showBack: false
    LoginViewModel {
        id: vm
        Component.onCompleted: loadSignupInfo()
        onOpenEmailCode: (email, purpose, retryAfter, devCode, notice) =>
            page.stack.push("qrc:/qt/qml/Orvanta/features/auth/EmailCodeScreen.qml",
                            { email: email, purpose: purpose, retryAfter: retryAfter, devCode: devCode, notice: notice })
    }
    property string notice: ""
    Component.onCompleted: {
        const pages = {
            register: ["RegisterScreen.qml", {}],
            forgot: ["ForgotPasswordScreen.qml", { email: "owner@demo.orvanta.test" }],
            code: ["EmailCodeScreen.qml", { email: "owner@demo.orvanta.test", purpose: "verify", retryAfter: 42, devCode: "123456" }]
        }
        const start = pages[App.startPage]
        if (start) Qt.callLater(() => page.stack.push("qrc:/qt/qml/Orvanta/features/auth/" + start[0], start[1]))
    }

    HeroCard {
        width: parent.width
        padding: 24
        Column {
            width: parent.width
            spacing: 10
            Row {
                spacing: 12
                Logo { size: 44 }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Orvanta: Business Suite"
                    color: "white"; font.family: Theme.font; font.pixelSize: 20; font.weight: Font.DemiBold
                }
            }
            Label {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Sell, stock, spend and grow - all in one place."
                color: "white"; font.family: Theme.font; font.pixelSize: 24; font.weight: Font.DemiBold
            }
            Label {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Point of sale, invoices, expenses, reports and a CRM for your business."
                color: Qt.rgba(1, 1, 1, 0.75); font.family: Theme.font; font.pixelSize: 14
            }
        }
    }

    Glass {
        width: parent.width
        height: form.implicitHeight + 40
        behind: page.backdropItem
        Column {
            id: form
            x: 20; y: 20
            width: parent.width - 40
            spacing: 14
            Column {
                spacing: 4
                Label { text: "Sign in"; font.family: Theme.font; font.pixelSize: 22; font.weight: Font.DemiBold; color: Theme.ink }
                Label {
                    width: form.width; wrapMode: Text.WordWrap
                    text: "Use the work email and password the business owner gave you."
                    font.family: Theme.font; font.pixelSize: 13; color: Theme.muted
                }
            }
            TextInput {
                id: email
                width: form.width
                label: "Email"
                text: vm.email
                inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                onTextChanged: vm.email = text
                onAccepted: password.field.forceActiveFocus()
            }
            TextInput {
                id: password
                width: form.width
                label: "Password"
                secret: true
                text: vm.password
                onTextChanged: vm.password = text
                onAccepted: vm.signIn()
            }
            Label {
                visible: vm.emailCodes
                anchors.right: parent.right
                text: "<a href='#'>Forgot password?</a>"
                linkColor: Theme.primary
                font.family: Theme.font; font.pixelSize: 13
                onLinkActivated: page.stack.push("qrc:/qt/qml/Orvanta/features/auth/ForgotPasswordScreen.qml", { email: vm.email.trim() })
            }
            Banner { width: form.width; text: page.notice; tint: Theme.green; tintOpacity: 0.10; visible: text.length > 0 && vm.bannerText.length === 0 }
            Banner { width: form.width; text: vm.bannerText; tint: Theme.red; tintOpacity: 0.10 }
            PrimaryButton { width: form.width; text: "Sign in"; busy: vm.busy; onClicked: { forceActiveFocus(); vm.signIn() } }
            Label {
                visible: vm.demoLabels.length > 0
                text: vm.demoLine
                font.family: Theme.font; font.pixelSize: 12; color: Theme.muted
            }
            Flow {
                width: form.width
                spacing: 8
                Repeater {
                    model: vm.demoLabels
                    delegate: Button {
                        required property int index
                        required property string modelData
                        text: modelData
                        flat: true
                        font.family: Theme.font
                        font.capitalization: Font.MixedCase
                        background: Rectangle { radius: 12; color: Theme.surfaceContainer; border.color: Theme.outlineVariant }
                        onClicked: vm.useDemo(index)
                    }
                }
            }
        }
    }

    Button {
        visible: vm.signupAllowed
        width: parent.width
        height: 50
        flat: true
        font.family: Theme.font
        font.capitalization: Font.MixedCase
        text: "New here? Create your business"
        icon.source: ""
        background: Rectangle { radius: 25; color: "transparent"; border.color: Theme.primary; border.width: 1 }
        contentItem: Item {
            Row {
                spacing: 8
                anchors.centerIn: parent
                Icon { name: "add_business"; size: 20; color: Theme.primary }
                Label { text: "New here? Create your business"; color: Theme.primary; font.family: Theme.font; font.pixelSize: 14; font.weight: Font.Medium }
            }
        }
        onClicked: page.stack.push("qrc:/qt/qml/Orvanta/features/auth/RegisterScreen.qml")
    }
}
