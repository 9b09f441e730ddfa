// Enter and Escape in every form, not only in dialogs: Enter clicks the push button that has
// the focus, or else the form's default button; Escape clicks the form's cancel button. One
// application-wide key filter does it for all forms.
#pragma once

class TButton;
class TWinControl;

// Installs the filter on the running Qt application; later calls do nothing.
void InstallDialogKeys();

// The first shown and enabled button inside the form (in child order, nested containers
// included) that is marked Cancel (cancel true) or Default (cancel false); nullptr if none.
TButton* FindDialogButton(TWinControl* form, bool cancel);
