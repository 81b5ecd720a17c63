#pragma once
// Game paths keep the backslashes they are written with ("Save\\Auto\\Game.sav");
// the disk wants '/'.

#include <string>

std::string DiskPath(const std::string& gamePath);
