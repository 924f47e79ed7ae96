// The statistical tests' yardstick: a count more than five standard deviations off its expectation.
#pragma once

#include <QString>

#include <cmath>

namespace testsupport {

// Empty when got, out of trials, lies within five standard deviations of the expected share; a fair
// source misses that about once in a few million checks.
inline QString outsideFiveSigma(double got, double trials, double share)
{
    const double expected = trials * share;
    const double sigma = std::sqrt(trials * share * (1 - share));
    if (std::abs(got - expected) <= 5 * sigma)
        return {};
    return QStringLiteral("%1 times, expected %2 +- %3").arg(got).arg(expected).arg(5 * sigma);
}

} // namespace testsupport
