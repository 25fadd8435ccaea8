import QtQuick
import QtQuick.Controls
import QtMultimedia
import Orvanta
import Orvanta.Scanner

// The camera scanner: continuous (each code goes to the opener's session, a banner says what
// happened) or single-shot (the first code closes the page). Detection covers the whole picture;
// the frame only guides the eye.
HostedPage {
    id: page
    property var session: null
    property int cameraIndex: 0
    closable: true
    fullscreen: true
    background: Rectangle { color: "black" }

    ScannerViewModel { id: vm; session: page.session; onClosed: code => page.close(code) }
    MediaDevices { id: devices }
    readonly property bool hasCamera: devices.videoInputs.length > 0

    // The camera exists only on a device that has one.
    property var camera: cameraLoader.item ? cameraLoader.item.camera : null
    Loader {
        id: cameraLoader
        anchors.fill: parent
        active: page.hasCamera
        sourceComponent: Item {
            property alias camera: camera
            CaptureSession {
                camera: Camera {
                    id: camera
                    cameraDevice: devices.videoInputs[page.cameraIndex % devices.videoInputs.length]
                    active: vm.cameraMessage.length === 0
                    onErrorOccurred: (error, errorString) => vm.cameraFailed(error === Camera.CameraError ? "CameraError" : "Error" + error, false)
                }
                videoOutput: preview
            }
            VideoOutput { id: preview; anchors.fill: parent; fillMode: VideoOutput.PreserveAspectCrop }
            BarcodeReader {
                videoSink: preview.videoSink
                active: vm.cameraMessage.length === 0
                onDetected: codes => vm.detect(codes)
            }
        }
    }
    Component.onCompleted: if (!hasCamera) vm.cameraFailed("NoCamera", false)

    header: Item {
        implicitHeight: 56
        ToolButton {
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            contentItem: Icon { name: "close"; color: "white" }
            onClicked: page.close(undefined)
        }
        Label {
            x: 60; anchors.verticalCenter: parent.verticalCenter
            text: page.title
            color: "white"; font.family: Theme.font; font.pixelSize: 18; font.weight: Font.DemiBold
        }
        Row {
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            ToolButton {
                ToolTip.text: "Torch"; ToolTip.visible: hovered
                enabled: page.camera !== null
                contentItem: Icon { name: page.camera && page.camera.torchMode === Camera.TorchOn ? "flash_on" : "flash_off"; color: "white" }
                onClicked: page.camera.torchMode = page.camera.torchMode === Camera.TorchOn ? Camera.TorchOff : Camera.TorchOn
            }
            ToolButton {
                ToolTip.text: "Switch camera"; ToolTip.visible: hovered
                contentItem: Icon { name: "cameraswitch"; color: "white" }
                enabled: devices.videoInputs.length > 1
                onClicked: page.cameraIndex += 1
            }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 270; height: 170; radius: 18
        color: "transparent"
        border.width: 3
        border.color: "#A06CC5D1"
        visible: vm.cameraMessage.length === 0
    }
    Label {
        visible: vm.cameraMessage.length > 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: vm.cameraMessage
        color: "white"; font.family: Theme.font; font.pixelSize: 16
    }

    Column {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; bottomMargin: 32 }
        spacing: 12
        Rectangle {
            visible: vm.banner.length > 0
            width: parent.width
            height: bannerRow.implicitHeight + 24
            radius: 16
            color: vm.bannerGood ? "#E622A06B" : "#E6E5484D"
            Row {
                id: bannerRow
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 14 }
                spacing: 10
                Icon { name: vm.bannerGood ? "check_circle" : "error"; color: "white"; size: 22; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    width: parent.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.WordWrap
                    text: vm.banner
                    color: "white"; font.family: Theme.font; font.pixelSize: 14; font.weight: Font.Medium
                }
            }
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: vm.hint
            color: "#B3FFFFFF"; font.family: Theme.font; font.pixelSize: 13
        }
        PrimaryButton {
            visible: vm.continuous
            width: parent.width
            text: "Done"
            onClicked: page.close(undefined)
        }
    }
}
