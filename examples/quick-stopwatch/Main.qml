// A clock and a stopwatch made of two segment displays: the time of day in nine-segment cells, and below it a
// stopwatch in 5×7 dot-matrix cells that a click starts and stops and a right click resets.
import QtQuick
import Brevolo.Display

Window {
    id: window
    // A reading that does not move (for a picture of the window); the time of day when empty.
    property string fixedTime: ""
    property real stoppedMs: 0
    property real startedAt: 0
    property bool running: false

    width: column.implicitWidth + 16
    height: column.implicitHeight + 16
    visible: true
    title: "Stopwatch"
    color: "#e8e8e8"

    function twoDigits(n) { return (n < 10 ? "0" : "") + n }
    function reading(ms) {
        return twoDigits(Math.floor(ms / 60000)) + ":" + twoDigits(Math.floor(ms / 1000) % 60) + "."
               + Math.floor(ms / 100) % 10
    }

    Timer {
        id: tick
        interval: 100
        repeat: true
        running: window.fixedTime === ""
        triggeredOnStart: true
        onTriggered: {
            clock.indicatorstring = Qt.formatTime(new Date(), "hh:mm:ss")
            const now = Date.now()
            stopwatch.indicatorstring = reading(window.stoppedMs + (window.running ? now - window.startedAt : 0))
        }
    }

    Column {
        id: column
        x: 8
        y: 8
        spacing: 8

        TQuelvorLiquidIndicator {
            id: clock
            signNumber: 8
            indicatorKind: "ik9segment"
            indicatorWidth: 300
            indicatorHeight: 70
            colorScheme: "csMoray"
            indicatorstring: window.fixedTime
        }

        TQuelvorLiquidIndicator {
            id: stopwatch
            signNumber: 8
            indicatorKind: "ik5x7matrix"
            indicatorStyle: "isThick"
            mouseAction: "maColor"
            indicatorWidth: 300
            indicatorHeight: 60
            colorScheme: "csPlasma"
            indicatorstring: window.reading(0)

            onMouseDown: (button) => {
                const now = Date.now()
                if (button === Qt.RightButton) {
                    window.running = false
                    window.stoppedMs = 0
                } else if (window.running) {
                    window.stoppedMs += now - window.startedAt
                    window.running = false
                } else {
                    window.startedAt = now
                    window.running = true
                }
            }
        }
    }
}
