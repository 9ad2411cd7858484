// The two bundles every level map builder starts from: the level icons (playMainLineAssetBundle,
// isReadyPlayMainLineAB, read by LoadPlayMainlineAB) and the map (bgMapAssetBundle, isReadyBgMapAB,
// read by LoadBgMapAB). Each is taken from the bundle cache or read once and cached; the builders
// hold the same members and routines for them and differ only in what follows.
#pragma once

#include <memory>
#include <utility>

#include "engine/scene/Bundle.h"
#include "engine/scene/Routine.h"
#include "hall_map/HallMapParts.h"
#include "resources/ABName.h"

namespace bingo::map_parts {

// The map bundle from the cache, then then(); otherwise the builder's read of it.
template <class Builder>
void TakeMapBundleOrRead(Builder& builder, void (Builder::*then)()) {
  if (TakeCachedBundle(ABName::Hall_Map, builder.bgMapAssetBundle, builder.isReadyBgMapAB))
    (builder.*then)();
  else
    builder.StartRoutine(builder.LoadBgMapAB());
}

// Both bundles from the cache, then then(); the first one not cached yet is read by the builder's
// routine, which goes on to the next.
template <class Builder>
void TakeBundlesOrRead(Builder& builder, void (Builder::*then)()) {
  if (TakeCachedBundle(ABName::Hall_PlayMainLine, builder.playMainLineAssetBundle, builder.isReadyPlayMainLineAB))
    TakeMapBundleOrRead(builder, then);
  else
    builder.StartRoutine(builder.LoadPlayMainlineAB());
}

// Reads one of the builder's bundles into its member and flag, then goes on with then.
template <class Builder>
engine::Routine ReadBuilderBundle(Builder& builder, const char* localPath, ABName name, const char* caller,
                                  std::shared_ptr<engine::Bundle> Builder::*bundle, bool Builder::*ready,
                                  void (*then)(Builder&)) {
  std::shared_ptr<engine::Bundle> ab;
  // Made before it is awaited: g++ 12 mishandles temporaries that own memory inside a co_await.
  engine::Routine read = ReadCachedBundle(localPath, name, caller, &ab);
  co_await std::move(read);
  if (!ab) co_return;
  builder.*bundle = ab;
  builder.*ready = true;
  then(builder);
}

// The body of LoadPlayMainlineAB: once read, the map bundle follows, then AddBgImage.
template <class Builder>
engine::Routine ReadLevelIconBundle(Builder& builder) {
  return ReadBuilderBundle<Builder>(builder, kLevelIconBundle, ABName::Hall_PlayMainLine, "LoadPlayMainlineAB",
                                    &Builder::playMainLineAssetBundle, &Builder::isReadyPlayMainLineAB,
                                    [](Builder& b) { TakeMapBundleOrRead(b, &Builder::AddBgImage); });
}

// The body of LoadBgMapAB: once read, AddBgImage.
template <class Builder>
engine::Routine ReadMapBundle(Builder& builder) {
  return ReadBuilderBundle<Builder>(builder, kMapBundle, ABName::Hall_Map, "LoadBgMapAB", &Builder::bgMapAssetBundle,
                                    &Builder::isReadyBgMapAB, [](Builder& b) { b.AddBgImage(); });
}

}  // namespace bingo::map_parts
