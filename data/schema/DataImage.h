#pragma once

class QProgressBar;

// Builds the empty data image: the two program-wide folders under OBRAZY and the company folders under
// OBRAZY\UC\NOVA\SPOLECNE (without the fixed-asset folder, which the company table rebuild makes),
// stepping the progress bar nine times. An error of a folder builder ends the build.
void BuildDataImage(QProgressBar *progressBar);
