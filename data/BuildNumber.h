#pragma once

// The number of this build: the commits of the source tree it was built from, or the number a release
// build was given (cmake/BuildNumber.cmake writes its definition).
int TovrelBuildNumber();
