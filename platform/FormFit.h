// Fitting a form once to its controls, as switching its automatic sizing on and straight off
// again does: the visible child controls move so that their bounding box starts at the client
// origin, and the client area takes the box's size. Later changes are not followed.
#pragma once

class TForm;

// A form without visible child controls keeps its size.
void FitFormToControls(TForm& form);
