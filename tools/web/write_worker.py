#!/usr/bin/python3
"""Writes a built site's service worker: app/web/sw.js with the build's files and their content.

Usage: write_worker.py SITE_DIR TEMPLATE FILE...
Each FILE (a path inside SITE_DIR) goes into the worker's manifest with the SHA-256 of its bytes;
"./" (the page as the site's root) stands for index.html. The build is named by the manifest, so a
changed file makes a new worker, and that worker fetches only the files whose hash changed.
Prints the build's name.
"""
import hashlib
import json
import os
import sys


def content_hash(path):
    with open(path, 'rb') as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    site, template, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    # The root first: the page was fetched under that address, so the worker's check of it is the
    # one the HTTP cache can answer.
    files = {'./': content_hash(os.path.join(site, 'index.html'))}
    for name in names:
        files[name] = content_hash(os.path.join(site, name))
    manifest = json.dumps(files, separators=(',', ':'))
    build = hashlib.sha256(manifest.encode()).hexdigest()[:16]
    with open(template, encoding='utf-8') as f:
        text = f.read()
    if '__BUILD__' not in text or '__FILES__' not in text:
        sys.exit('write_worker.py: %s has no __BUILD__ or __FILES__ to fill in' % template)
    with open(os.path.join(site, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(text.replace('__BUILD__', build).replace('__FILES__', manifest))
    print(build)


if __name__ == '__main__':
    main()
