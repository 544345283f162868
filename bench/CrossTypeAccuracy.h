// How drawn sheets fare read as every other sheet type of the catalog: refused, or taken and with what number.
#pragma once

// Every picture of the accuracy classes, with its paper and cut at its border, and of the distortion
// runs (`trialsPerShape` per picture shape), read as its own type and as every other type of the
// catalog on `jobs` threads; prints the pairs per true and claimed family of sheet types, per kind of
// picture, and the time of the sheet-type check. `verbose` lists every pair taken. Returns the exit
// status.
int RunCrossTypes(int picturesPerClass, int trialsPerShape, int jobs, bool verbose);
