// Marks the classes a layout library exports; everything else in the libraries stays hidden.
#pragma once

#define GRIDORA_EXPORT __attribute__((visibility("default")))
