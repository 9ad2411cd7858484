#include "config/TablePlayerLink.h"

namespace bingo {
namespace {

std::shared_ptr<TablePlayerLink>& Installed() {
  static std::shared_ptr<TablePlayerLink> link;
  return link;
}

}  // namespace

void TablePlayerLink::Install(std::shared_ptr<TablePlayerLink> link) { Installed() = std::move(link); }
TablePlayerLink* TablePlayerLink::Get() { return Installed().get(); }

}  // namespace bingo
