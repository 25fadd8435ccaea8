import QtQuick
import QtQuick.Controls

// A page the PageHost can show: it closes by asking the host (`close`), which pops it and hands
// `value` to whoever opened it. Escape leaves it when it can be left.
Page {
    id: page
    property bool closable: StackView.index > 0
    property bool fullscreen: false         // a form for a new record: a close control, not a back arrow
    property var result
    signal closeRequested(var value)
    function close(value) { page.result = value; page.closeRequested(value) }

    background: null
    focus: true
    Keys.onEscapePressed: if (closable) close(undefined)
}
