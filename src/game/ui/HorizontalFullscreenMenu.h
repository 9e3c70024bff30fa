#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Debug.h"
#include "game/core/Scene.h"
#include "game/core/ScreenKind.h"

namespace lurkpaw {

class CustomButton;

// Pages through a list one item at a time: the arrows slide the next or previous item in while
// the current one slides out. Locked items show their locked look and cannot be chosen.
// Three holders are reused in a cycle; at most two items exist at once.
class HorizontalFullscreenMenu : public Scene {
public:
    HorizontalFullscreenMenu();

    struct Item {
        int itemCount;
        ScreenKind linkage;
        bool lock;
    };

    // Set before the menu is placed on the display. A position of (0, 0) takes its default.
    std::vector<ScreenKind> MENU_ITEMS_ARR;
    std::vector<double> MENU_LOCK_ARR;
    int MENU_ITEM_REST_X = 0, MENU_ITEM_REST_Y = 0;
    int MENU_ITEM_ENTRY_X = 0, MENU_ITEM_ENTRY_Y = 0;
    int MENU_ITEM_EXIT_X = 0, MENU_ITEM_EXIT_Y = 0;

    int _currentItem = 0;
    const Item* currentItem() const;
    int currentHolder() const { return _currentHolder; }
    int nextAvailableHolder() const { return _nextAvailableHolder; }
    runtime::Sprite* holder(int h) const { return m_holders[h].get(); }

    static inline const std::string MENU_CLICK = "MenuClick";

private:
    void init() override;
    void firstLoad();
    void updateButtons();
    void listenArrows(bool on);
    std::shared_ptr<runtime::DisplayObject> makeItem(int index);
    void refill(int h);
    void onNext(runtime::Event&);
    void onPrev(runtime::Event&);
    void onItemClick(runtime::Event&);
    void slide(runtime::Sprite* holder, int x, int y, bool entering);

    std::vector<Item> m_items;
    std::array<std::shared_ptr<runtime::Sprite>, 3> m_holders;
    int _currentHolder = 0, _prevHolder = 0, _nextAvailableHolder = 0;
    CustomButton* m_left = nullptr;
    CustomButton* m_right = nullptr;
    Debug m_debug{"HFSMenu", true};
};

}  // namespace lurkpaw
