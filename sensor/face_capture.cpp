/*
 * Feeds each reading to a steadiness window and, while that window is steady and its mean shows
 * the wanted face, sums the readings per axis until enough are averaged. A break discards the sum,
 * but seen_ keeps counting across such restarts.
 */
#include "sensor/face_capture.h"

namespace tarvik {

FaceCapture::FaceCapture(CalibrationFace face, const FaceCaptureTiming& timing)
    : face_(face), timing_(timing), window_(timing.steadyReports, timing.steadyToleranceG) {}

FaceCapture::Step FaceCapture::Add(const AccelerationG& reading) {
    if (finished_) {
        return Step::Waiting;
    }
    ++seen_;
    window_.Add(reading);
    Step step = Step::Waiting;
    if (!OnFaceAndStill()) {
        step = averaged_ > 0 ? Step::Moved : Step::Waiting;
        averaged_ = 0;
        sum_ = {};
    } else {
        step = averaged_ == 0 ? Step::Steady : Step::Averaging;
        ++averaged_;
        for (std::size_t axis = 0; axis < reading.size(); ++axis) {
            sum_[axis] += reading[axis];
        }
        if (averaged_ == timing_.averagedReports) {
            for (std::size_t axis = 0; axis < reading.size(); ++axis) {
                mean_[axis] = sum_[axis] / static_cast<double>(averaged_);
            }
            finished_ = true;
            return Step::Done;
        }
    }
    // Reached only while the average is incomplete: a reading that both completes it and is the
    // last one allowed gives Done.
    if (seen_ >= timing_.mostReports) {
        finished_ = true;
        return Step::GaveUp;
    }
    return step;
}

bool FaceCapture::OnFaceAndStill() const {
    return window_.Steady() && ShowsFace(face_, window_.Mean());
}

}  // namespace tarvik
