#pragma once

#include <cstddef>

#include "sensor/calibration_face.h"
#include "sensor/steadiness_window.h"

namespace tarvik {

// How a calibration takes one face, in reports (125 a second).
struct FaceCaptureTiming {
    std::size_t steadyReports = 125;    // held still this long (1 s) before averaging
    std::size_t averagedReports = 250;  // then averaged this long (2 s)
    std::size_t mostReports = 15000;    // the face not taken within this long (120 s): given up
    // A hand resting on a sensor moves it by less; a sensor being turned by far more.
    double steadyToleranceG = 0.05;
};

// Takes one face of a calibration from a sensor's readings, one at a time: waits until the
// sensor lies on the face and holds still, then averages the readings that follow while it
// stays so. Moved during the averaging, it waits and averages again.
class FaceCapture {
  public:
    // What a reading changed.
    enum class Step {
        Waiting,    // not (yet) on the face, or not still
        Steady,     // on the face and still: the averaging began with this reading
        Averaging,  // one more reading averaged
        Moved,      // the averaging was given up: the sensor moved or left the face
        Done,       // the face is taken; Mean() holds it
        GaveUp,     // the face was not taken within the timing's most reports
    };

    FaceCapture(CalibrationFace face, const FaceCaptureTiming& timing);

    // A reading in nominal g. After Done or GaveUp further readings change nothing.
    Step Add(const AccelerationG& reading);

    CalibrationFace Face() const { return face_; }
    // The averaged reading of the face, once Done.
    const AccelerationG& Mean() const { return mean_; }

  private:
    bool OnFaceAndStill() const;

    CalibrationFace face_;
    FaceCaptureTiming timing_;
    SteadinessWindow window_;
    std::size_t seen_ = 0;
    std::size_t averaged_ = 0;  // readings in `sum_`; 0 while waiting
    AccelerationG sum_{};
    AccelerationG mean_{};
    bool finished_ = false;
};

}  // namespace tarvik
