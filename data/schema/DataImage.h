#pragma once

class QProgressBar;

// Builds the empty data image: the two program-wide folders under OBRAZY and the company folders under
// OBRAZY\UC\NOVA\SPOLECNE (without the fixed-asset folder, which the company table rebuild makes),
// stepping the progress bar nine times, and loads the installation data into them and into the
// templates and examples of the kinds of books. An error of a folder builder or a data file ends the build.
void BuildDataImage(QProgressBar *progressBar);
