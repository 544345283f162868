// The pauses and periods of camera grading, in one place so that tests can run them faster.
#pragma once

struct CameraTimings {
    int autoCaptureMs = 500;    // automatic mode: a capture request per tick
    int timedCaptureMs = 3000;  // three-second mode
    int marqueeMs = 300;        // the scrolling status text moves once per tick
    int framePauseMs = 20;      // the capture loop rests this long after each frame
    int manualRearmMs = 500;    // manual mode: the wait before each new request
};
