// The station step of the package drivers: the station program VENTIK, the
// topography profile of PELXAR and its drawings, with their clean-ups.
#pragma once

namespace toolkit {

// The two drivers that run the station step, each with its own differences.
enum class StationMember { kMarelto, kVesprin };

// Returns when SLOJ.AUX exists (already, or made by the station program);
// otherwise removes the station files and ends the driver.
void RunStationStage(StationMember member);

}  // namespace toolkit
