#pragma once
// Qt closes a dialog on Esc. The framework's editing windows close only by
// their own commands and their close box: Esc reaches them as command 999
// (and their controls, which may give up a cell's edit with it), and a
// dialog whose commands do nothing for it must not close on it and drop
// what was edited.

class QDialog;

// Keeps the dialog open on Esc from then on.
void KeepOpenOnEscape(QDialog &dialog);
