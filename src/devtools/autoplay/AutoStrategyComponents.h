#pragma once
// The four interchangeable parts an auto-play strategy is assembled from: a
// context that sets the game up for the run, a chooser of the next action,
// a taker that performs it, and a lifetime that says when the run is over.

#include <string>

class AutoAction;

namespace AutoStrategyComponents {

class AutoStrat {
 public:
  virtual ~AutoStrat() = default;
  virtual void Reset() {}
};

class StrategyCtx : public AutoStrat {
 public:
  virtual void Apply() {}
  virtual void Restore() {}
};

// Cutscenes skipped, story stages due at once, the fastest speed; restored
// to speed 3.
class SkipAll : public StrategyCtx {
 public:
  void Apply() override;
  void Restore() override;
};

// The fastest speed; restored to the paused speed 1, then the damage record.
class Speedy : public StrategyCtx {
 public:
  void Apply() override;
  void Restore() override;
};

class ChooseAction : public AutoStrat {
 public:
  // A new action, or null.
  virtual AutoAction* Choose() { return nullptr; }
};

class GameplayChoose : public ChooseAction {
 public:
  AutoAction* Choose() override;
};

class ChooseActionForForcedAuto : public ChooseAction {
 public:
  explicit ChooseActionForForcedAuto(bool prepare) : mPrepare(prepare) {}
  AutoAction* Choose() override;
  bool mPrepare;
};

class TakeAction : public AutoStrat {
 public:
  virtual void Take(AutoAction* action) { (void)action; }
};

class GameplayAct : public TakeAction {
 public:
  void Take(AutoAction* action) override;
};

class TakeForcedAction : public TakeAction {
 public:
  void Take(AutoAction* action) override;
};

class Lifetime : public AutoStrat {
 public:
  virtual bool IsOver() { return true; }
};

class LifetimeOnce : public Lifetime {
 public:
  bool IsOver() override { return true; }
};

class LifetimeForever : public Lifetime {
 public:
  bool IsOver() override { return false; }
};

// Over once the end credits have rolled.
class LifetimeToCredits : public Lifetime {
 public:
  bool IsOver() override;
};

// Over when no forced action is left.
class UntilNoAction : public Lifetime {
 public:
  bool IsOver() override;
};

// Over when the next forced action is the story entry named by the tag.
class TerminateOnTag : public Lifetime {
 public:
  bool IsOver() override;
  const char* mTag = "";
};

// The shared instances.
StrategyCtx& BaseContext();
ChooseAction& BaseChooser();
TakeAction& BaseTaker();
Lifetime& BaseLifetime();
SkipAll& SkipAllContext();
Speedy& SpeedyContext();
GameplayChoose& GameplayChooser();
ChooseActionForForcedAuto& ForcedChooser(bool prepare);
GameplayAct& GameplayTaker();
TakeForcedAction& ForcedTaker();
UntilNoAction& UntilNoActionLifetime();
LifetimeOnce& OnceLifetime();
LifetimeForever& ForeverLifetime();
LifetimeToCredits& CreditsLifetime();

}  // namespace AutoStrategyComponents
