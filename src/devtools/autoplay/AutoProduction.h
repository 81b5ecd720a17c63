#pragma once
// How many of an item auto-play wants, how many the base already has, and
// how one more is made: queued for production, built into its slot group,
// or the ship changed.

class TechItem;

int ProductionTarget(const TechItem& item);
int OwnedCount(const TechItem& item);
int OwnedPredecessorCount(const TechItem& item);
int SlotLimit(const TechItem& item);
int SuccessorSlotCount(const TechItem& item);
int ProductionQuantity(TechItem& item);
void ProduceOne(TechItem& item);
void InstallInGroup(const TechItem& item);
