#pragma once

#include <vector>

#include "game/core/LevelScene.h"
#include "game/levels/Bind.h"

namespace lurkpaw {

// One cat puzzle: its family, and what little its family leaves to the member.
struct CatPuzzleDef {
    enum class Family {
        Piece,       // a piece (puzzlePiece) lies over the cat (catBtn)
        Rope,        // the first tap anywhere cuts the rope; frame 2 places the cat clip (movie2)
        TwoAnswers,  // falseBtn and trueBtn; the wrong one on frame 2, the cat on frame 3
        Order,       // the cart (movFrame2) out of the way first, then the box (movFrame1)
    };
    enum class Cat {
        Button,  // a tap on movFrame3.catBtn
        Clip,    // movFrame3 is a cat clip that says "catClicked"
    };
    const char* id;
    Family family;
    int lastFrame = 0;      // a piece: where it comes to rest, out of the way
    Cat cat = Cat::Button;  // two answers: how the cat on frame 3 is caught
    AfterCat after = AfterCat::NextLevel;

    std::vector<Bind> binds() const;
};

// A level whose cat is behind a small puzzle driven by the scene's own timeline. The families
// (piece, rope, two answers, order) share the row and the way out.
class CatPuzzle : public LevelScene {
public:
    explicit CatPuzzle(const CatPuzzleDef& def) : LevelScene(def.id, def.after), m_def(def) {}
    // Every puzzle, all families.
    static const std::vector<CatPuzzleDef>& table();
    static std::vector<CatPuzzleDef> of(CatPuzzleDef::Family family);

protected:
    const CatPuzzleDef& m_def;
};

}  // namespace lurkpaw
