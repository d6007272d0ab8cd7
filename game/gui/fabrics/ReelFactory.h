#pragma once
// Frame-sequence clips of a few effects: block and sugar destruction, running and freed birds.

#include <memory>
#include <string>

#include "vexel/display/DisplayNode.h"

namespace nestora {

/// Turns an effect name into its clip (30 frames a second once started), or null. Callers
/// start, stop and remove the clip themselves.
class ReelFactory final {
public:
    ReelFactory() = delete;
    static inline const std::string BIRD_SMALL_RUN_FLAMINGO = "BIRD_SMALL_RUN_FLAMINGO";
    static inline const std::string BIRD_SMALL_RUN_OWL = "BIRD_SMALL_RUN_OWL";
    static inline const std::string BIRD_SMALL_RUN_PELIKAN = "BIRD_SMALL_RUN_PELIKAN";
    static inline const std::string BIRD_SMALL_RUN_PINGUIN = "BIRD_SMALL_RUN_PINGUIN";
    static inline const std::string BIRD_SMALL_RUN_STRAUS = "BIRD_SMALL_RUN_STRAUS";
    static inline const std::string BIRD_SMALL_RUN_PAVLIN = "BIRD_SMALL_RUN_PAVLIN";
    static inline const std::string BIRD_SMALL_FREE_FLAMINGO = "BIRD_SMALL_FREE_FLAMINGO";
    static inline const std::string BIRD_SMALL_FREE_OWL = "BIRD_SMALL_FREE_OWL";
    static inline const std::string BIRD_SMALL_FREE_PELIKAN = "BIRD_SMALL_FREE_PELIKAN";
    static inline const std::string BIRD_SMALL_FREE_PINGUIN = "BIRD_SMALL_FREE_PINGUIN";
    static inline const std::string BIRD_SMALL_FREE_STRAUS = "BIRD_SMALL_FREE_STRAUS";
    static inline const std::string BIRD_SMALL_FREE_PAVLIN = "BIRD_SMALL_FREE_PAVLIN";

    /// Exact, case-sensitive names only.
    static std::shared_ptr<vexel::DisplayNode> get(const std::string& name);
};

}  // namespace nestora
