#pragma once

#include <string_view>

#include "spectrum/welch_spectrum.h"
#include "ui/prompts.h"

class QWidget;

namespace tarvik::trace {

// The Spectrum window's "Save as CSV": asks for a name (".csv" appended when it has none) and
// writes the amplitudes `shown` in the format of `tarvik spectrum` (its columns named with
// `columnUnit` where the values are not counts), under a temporary name renamed over the file
// once whole. A failure is told with its reason; a cancel ends silently.
void SaveSpectrumCsv(ui::Prompts& prompts, QWidget* owner, const spectrum::Spectrum& shown,
                     std::string_view columnUnit = {});

}  // namespace tarvik::trace
