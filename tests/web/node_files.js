// SPDX-License-Identifier: Zlib
// Before main: the test program under node sees the folders koNodeTrees names at their own
// paths and its build folder also as /game, the executable folder of a wasm program (as a
// native test program's is the build folder); it has node's environment (as a native program
// inherits it) and starts in the build folder, as ctest starts the native programs.
Module['preRun'] = (Module['preRun'] || []).concat([function() {
  koNodeTrees.forEach(function(tree) {
    FS.mkdirTree(tree);
    FS.mount(NODEFS, {root: tree}, tree);
  });
  // A link, not a second mount: the file system caches a file's node per mount, and a file
  // removed through one mount would stay known through the other.
  FS.symlink(koStartFolder, '/game');
  // fontconfig keeps its cache in memory (by default it finds no writable cache folder).
  FS.mkdirTree('/var/cache/fontconfig');
  for (var name in process.env) ENV[name] = process.env[name];
  FS.chdir(koStartFolder);
}]);
// SDL asks the browser for game pads; node has no navigator, and an empty one answers that
// none is attached, as on a machine without any.
if (typeof navigator == 'undefined') globalThis.navigator = {};
