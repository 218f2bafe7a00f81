#pragma once
// The next cell of a list screen's pool: the pool's cells are taken in order, so a list's cells are always
// the pool's first ones and keep their places across rebuilds; past the pool a new cell is made from the
// template under the container. A template without the cell component is destroyed again, with an error
// naming it. Null without a container, a template or a usable cell.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

template <class Cell>
Cell* TakePooledCell(std::vector<Platform::Ref<Cell>>& pool, std::size_t inUse,
                     Platform::UI::RectTransform* container, const std::string& cellTemplate,
                     const char* screen, const char* cellName) {
    if (inUse < pool.size())
        return pool[inUse].Get();
    if (!container || cellTemplate.empty())
        return nullptr;
    Platform::GameObject* made =
        Platform::Templates::Instantiate(cellTemplate, container->GetGameObject().GetTransform());
    Cell* cell = made ? made->GetComponent<Cell>() : nullptr;
    if (!cell) {
        Platform::Log::Error("The {}'s cell template \"{}\" has no {}", screen,
                             Platform::Log::OneLine(cellTemplate), cellName);
        if (made)
            Platform::Destroy(*made);
        return nullptr;
    }
    pool.emplace_back(cell);
    return cell;
}
