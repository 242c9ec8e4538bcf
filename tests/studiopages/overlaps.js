.pragma library

// Qt 6.4 leaves a layout inside another one unarranged when one of its children
// appears while its own size stays the same; what comes of it is controls drawn over
// each other. These functions find such controls.

const controlKinds = ["Label_", "Button_", "ToolButton_", "CheckBox_", "Switch_", "SpinBox_", "ComboBox_",
                      "TextArea_", "TextField_"]

// The part of `rect` inside `clip`, or null.
function clipped(rect, clip) {
    const left = Math.max(rect.x, clip.x)
    const top = Math.max(rect.y, clip.y)
    const right = Math.min(rect.x + rect.width, clip.x + clip.width)
    const bottom = Math.min(rect.y + rect.height, clip.y + clip.height)
    return right - left > 1 && bottom - top > 1 ? Qt.rect(left, top, right - left, bottom - top) : null
}

// The controls and labels shown under `root`, with the part of the window they are
// seen in: what a scroll view has scrolled away is clipped off.
function shownControls(root, window) {
    const found = []
    const visit = (item, clip) => {
        if (!item.visible || item.opacity === 0)
            return
        const area = clipped(item.mapToItem(null, 0, 0, item.width, item.height), clip)
        if (controlKinds.some((kind) => item.toString().startsWith(kind))) {
            if (area)
                found.push({ item: item, rect: area })
            return
        }
        const inner = item.clip ? area : clip
        if (!inner)
            return
        for (let index = 0; index < item.children.length; ++index)
            visit(item.children[index], inner)
    }
    visit(root, Qt.rect(0, 0, window.width, window.height))
    return found
}

// The first two controls under `root` drawn over each other, in words, or "".
function firstOverlap(root, window) {
    const shown = shownControls(root, window)
    for (let i = 0; i < shown.length; ++i) {
        for (let j = i + 1; j < shown.length; ++j) {
            if (clipped(shown[i].rect, shown[j].rect))
                return "%1 over %2".arg(shown[i].item).arg(shown[j].item)
        }
    }
    return shown.length > 0 ? "" : "no control shown"
}
