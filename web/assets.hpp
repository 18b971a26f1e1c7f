#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::web {

// A file the site serves as it is.
struct Asset {
  std::string body;
  std::string contentType;
};

// The asset at that path: the site's style sheet and script under /static/, and the files the
// library's markup names relative to its page ("../custom/padlock.gif", "../custom/tickbox_on.gif",
// "../common/paf.js"), served below any folder, since the page that holds the markup may lie at
// any depth; the site's icon at /favicon.ico. Nothing for any other path.
std::optional<Asset> findAsset(std::string_view path);

// The images of the library's markup, drawn by the site: a padlock beside locked fields and a
// ticked box for flags that are set.
std::string padlockGif();
// The site's icon, a 16-pixel square, served at /favicon.ico where browsers look for it.
std::string faviconIco();
std::string tickboxOnGif();

}  // namespace orvane::web
