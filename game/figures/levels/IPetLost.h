#pragma once
// Rule objects of levels whose lost nestlings can be bought back.

namespace nestora {

/// A level whose nestlings lost with a dropped row can be bought back.
class IPetLost {
public:
    virtual ~IPetLost() = default;
    /// The goal can still be met if one lost nestling comes back.
    virtual bool checkCouldSaveBirds() const = 0;
    virtual void returnEgg() = 0;
    /// No lost nestling can be spared.
    virtual bool needThisEgg() const = 0;
    /// Ends the game (and answers false) when the goal can no longer be met.
    virtual bool validGameAfterBuyBirds() = 0;
};

}  // namespace nestora
