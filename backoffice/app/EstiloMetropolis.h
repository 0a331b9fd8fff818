#pragma once

#include <QString>

namespace Kordane {

// The back office's look, in place of the VCL style "Metropolis UI Blue": Fusion with
// a style sheet of flat blue surfaces and white text.
QString EstiloMetropolisUIBlue();
// Applies it to the whole application (every back-office window).
void AplicaEstiloMetropolisUIBlue();

} // namespace Kordane
