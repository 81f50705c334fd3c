#pragma once

class QWidget;

namespace bw {

// Gives every control under `root` a name a screen reader can say: a control with a caption is
// named by its caption without the "&" of its shortcut; the others by what they are ("Host",
// "Input line", "Main output"), one list for the whole window. A captioned control already
// named by its page keeps that name.
void NameControlsForScreenReaders(QWidget* root);

// Chains the keyboard focus through the controls of each container from top left to bottom
// right, as they stand on the screen.
void OrderTabsByPosition(QWidget* root);

}  // namespace bw
