/*
 * Sends start-up steps through the shared collector client; startLoadingMainSwf stores the user id
 * before sending its event, and events sent while no id is set carry the text "null".
 */
#include "game/statistics/CustomEventsController.h"

#include "game/com/kontagent/KontagentApi.h"

namespace nestora {

void CustomEventsController::startLoadingMainSwf(const std::string& userId) {
    userId_ = userId;
    trackEvent(START_LOAD_MAIN_SWF);
}

void CustomEventsController::loadMainSwfComplete() {
    trackEvent(LOAD_MAIN_SWF_COMPLETE);
}

void CustomEventsController::startInitialize() {
    trackEvent(START_INITIALIZE);
}

void CustomEventsController::trackEvent(const std::string& eventName) {
    api_.trackEvent(userId_.value_or("null"), eventName, nlohmann::json::object());
}

}  // namespace nestora
