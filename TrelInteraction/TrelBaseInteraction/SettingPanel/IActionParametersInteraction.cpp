/*
 * Defines the interface's special members out of line; the interface has no data, so copying
 * transfers nothing and assignment just returns the target.
 */
#include "SettingPanel/IActionParametersInteraction.h"

namespace trel {

IActionParametersInteraction::IActionParametersInteraction() = default;
IActionParametersInteraction::IActionParametersInteraction(const IActionParametersInteraction&) {}
IActionParametersInteraction& IActionParametersInteraction::operator=(const IActionParametersInteraction&) { return *this; }
IActionParametersInteraction::~IActionParametersInteraction() = default;

}  // namespace trel
