#pragma once
// The results of the blocked Gibbs sampler (exact --sampler gibbs) as the
// companion writes them: every probability and risk with its standard
// error, and neither likelihood nor posterior of the modes, which the
// sampler does not estimate (the output says so). JSON, per family:
//
//   {"family": ID, "model": {...}, "parts": N (N > 1 only),
//    "method": "gibbs", "seed": S, "chains": C,
//    "modes": [{"mode": m, "name": ..., "possible": bool, "sweeps": n,
//               "blocks": b, "rHat": r, "converged": bool,
//               "persons": [{"id": ..., "sex": ..., "phenotype": ...,
//                            "probabilities": [p0, p1, p2],
//                            "standardError": [e0, e1, e2],
//                            "affectedRisk": x, "affectedRiskStandardError": e
//                              (unknown phenotype only),
//                            "hypothetical": true (a future child only)}]}]}
//
// "rHat", "sweeps" and "blocks" are null under a mode that is not possible.

#include <ostream>
#include <string>

#include "cli/json_writer.h"
#include "family/family.h"
#include "family/gibbs_sampler.h"
#include "family/model.h"

namespace sylvane {

void WriteSamplingJson(JsonWriter& json, const family::Family& family, const family::Model& model,
                       const family::FamilySampling& sampling);

// The text for people, headed by `title`: the model line, the seed and
// chains, what is not estimated, then each mode's persons with "p ± e".
std::string SamplingText(const std::string& title, const family::Family& family, const family::Model& model,
                         const family::FamilySampling& sampling);

// The CSV header and one family's rows (one per mode and person).
std::string SamplingCsvHeader();
void WriteSamplingCsv(std::ostream& out, const family::Family& family, const family::Model& model,
                      const family::FamilySampling& sampling);

}  // namespace sylvane
