/*
 * Holds the installed developer provider without owning it; callers test Get for null.
 */
#include "strategy/links/DeveloperLinks.h"

namespace {
DeveloperLinks* gLinks = nullptr;
}  // namespace

DeveloperLinks* DeveloperLinks::Get() { return gLinks; }
void DeveloperLinks::Install(DeveloperLinks* links) { gLinks = links; }
