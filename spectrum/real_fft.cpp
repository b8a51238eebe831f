/*
 * Wraps a kiss_fftr plan and its output buffer, both made once in the constructor and reused by
 * each transform. The shared buffer means one object must not run two transforms at once.
 */
#include "spectrum/real_fft.h"

#include <kiss_fftr.h>

#include <cassert>
#include <new>

namespace tarvik::spectrum {

struct RealFft::Plan {
    kiss_fftr_cfg config = nullptr;
    std::vector<kiss_fft_cpx> bins;
    ~Plan() { kiss_fftr_free(config); }
};

RealFft::RealFft(std::size_t length) : length_(length), plan_(std::make_unique<Plan>()) {
    assert(length % 2 == 0);
    plan_->config = kiss_fftr_alloc(static_cast<int>(length), 0, nullptr, nullptr);
    if (plan_->config == nullptr) {
        throw std::bad_alloc();
    }
    // Real input has a mirrored spectrum, so 8 values need only 5 bins.
    plan_->bins.resize(length / 2 + 1);
}

// Defined where Plan is complete, as unique_ptr needs to delete it.
RealFft::~RealFft() = default;

void RealFft::AddPower(std::span<const float> input, std::span<double> power) {
    assert(input.size() == length_ && power.size() == plan_->bins.size());
    kiss_fftr(plan_->config, input.data(), plan_->bins.data());
    for (std::size_t k = 0; k < power.size(); ++k) {
        const double re = plan_->bins[k].r;
        const double im = plan_->bins[k].i;
        power[k] += re * re + im * im;
    }
}

}  // namespace tarvik::spectrum
