"""Small pictures for round badges and buttons, drawn in the badge's ink on its
coloured disc: each says what the button does without a written character.
Every mark takes the canvas, the centre, the scale (1 at 128 px), the ink and
the badge's own colour."""

import math

from iso import fmt, shade


def _stroke(ink, width):
    return 'stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round" fill="none"' % (ink, fmt(width))


def check(c, x, y, k, ink, col):
    c.raw('<path d="M%s %s l%s %s l%s %s" %s/>' % (fmt(x - 28 * k), fmt(y + 2 * k), fmt(18 * k), fmt(20 * k),
                                                   fmt(38 * k), fmt(-42 * k), _stroke(ink, 13 * k)))


def tv(c, x, y, k, ink, col):
    """An advert: a screen with a play triangle."""
    c.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
          % (fmt(x - 34 * k), fmt(y - 24 * k), fmt(68 * k), fmt(46 * k), fmt(8 * k), ink))
    c.poly2([(x - 8 * k, y - 13 * k), (x + 14 * k, y - 1 * k), (x - 8 * k, y + 11 * k)], shade(col, 0.85))
    c.raw('<path d="M%s %s l10 10 l10 -10" %s/>' % (fmt(x - 10 * k), fmt(y - 36 * k), _stroke(ink, 5 * k)))


def basket(c, x, y, k, ink, col):
    """Picking up: a basket with fruit."""
    c.raw('<path d="M%s %s q%s %s %s 0" %s/>' % (fmt(x - 22 * k), fmt(y - 2 * k), fmt(22 * k), fmt(-44 * k),
                                                fmt(44 * k), _stroke(ink, 6 * k)))
    c.circle(x - 10 * k, y - 6 * k, 10 * k, "#ef5350")
    c.circle(x + 10 * k, y - 8 * k, 10 * k, "#ffca28")
    c.poly2([(x - 34 * k, y - 2 * k), (x + 34 * k, y - 2 * k), (x + 24 * k, y + 32 * k), (x - 24 * k, y + 32 * k)], ink)
    for dx in (-12, 0, 12):
        c.raw('<path d="M%s %s v%s" %s/>' % (fmt(x + dx * k), fmt(y + 4 * k), fmt(22 * k), _stroke(shade(col, 0.8), 3 * k)))


def box(c, x, y, k, ink, col):
    """Collecting a box: a closed crate with a lid."""
    c.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
          % (fmt(x - 30 * k), fmt(y - 10 * k), fmt(60 * k), fmt(40 * k), fmt(4 * k), ink))
    c.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
          % (fmt(x - 36 * k), fmt(y - 26 * k), fmt(72 * k), fmt(16 * k), fmt(4 * k), ink))
    c.raw('<path d="M%s %s v%s M%s %s h%s" %s/>' % (fmt(x), fmt(y - 26 * k), fmt(56 * k), fmt(x - 30 * k), fmt(y + 8 * k),
                                                    fmt(60 * k), _stroke(shade(col, 0.8), 4 * k)))


def bomb(c, x, y, k, ink, col):
    c.circle(x - 4 * k, y + 8 * k, 26 * k, ink)
    c.raw('<path d="M%s %s q6 -16 20 -14" %s/>' % (fmt(x + 12 * k), fmt(y - 14 * k), _stroke(ink, 5 * k)))
    c.circle(x + 34 * k, y - 28 * k, 7 * k, "#ffca28")
    c.circle(x - 12 * k, y, 6 * k, shade(col, 1.3))


def sickle(c, x, y, k, ink, col):
    c.raw('<path d="M%s %s a%s %s 0 1 1 %s %s q%s %s %s %s" %s/>'
          % (fmt(x - 6 * k), fmt(y + 8 * k), fmt(26 * k), fmt(26 * k), fmt(30 * k), fmt(-30 * k), fmt(-20 * k),
             fmt(-4 * k), fmt(-30 * k), fmt(30 * k), _stroke(ink, 8 * k)))
    c.raw('<path d="M%s %s l%s %s" %s/>' % (fmt(x - 6 * k), fmt(y + 8 * k), fmt(-20 * k), fmt(22 * k),
                                           _stroke(shade(col, 0.6), 10 * k)))


def swap(c, x, y, k, ink, col):
    """Exchange: two arrows going opposite ways."""
    for sgn in (-1, 1):
        yy = y + sgn * 12 * k
        c.raw('<path d="M%s %s h%s" %s/>' % (fmt(x - sgn * 28 * k), fmt(yy), fmt(sgn * 52 * k), _stroke(ink, 8 * k)))
        c.poly2([(x + sgn * 32 * k, yy), (x + sgn * 16 * k, yy - 12 * k), (x + sgn * 16 * k, yy + 12 * k)], ink)


def magnifier(c, x, y, k, ink, col):
    c.circle(x - 6 * k, y - 6 * k, 20 * k, "none", 'stroke="%s" stroke-width="%s"' % (ink, fmt(8 * k)))
    c.raw('<path d="M%s %s l%s %s" %s/>' % (fmt(x + 9 * k), fmt(y + 9 * k), fmt(18 * k), fmt(18 * k), _stroke(ink, 11 * k)))


def note(c, x, y, k, ink, col):
    """Music: a pair of quavers."""
    c.raw('<path d="M%s %s v%s l%s %s v%s" %s/>' % (fmt(x - 14 * k), fmt(y + 20 * k), fmt(-44 * k), fmt(34 * k),
                                                  fmt(-8 * k), fmt(44 * k), _stroke(ink, 6 * k)))
    c.ellipse(x - 22 * k, y + 22 * k, 11 * k, 8 * k, ink)
    c.ellipse(x + 12 * k, y + 14 * k, 11 * k, 8 * k, ink)


def speaker(c, x, y, k, ink, col):
    """Sound effects: a loudspeaker and its waves."""
    c.poly2([(x - 30 * k, y - 10 * k), (x - 16 * k, y - 10 * k), (x, y - 26 * k), (x, y + 26 * k), (x - 16 * k, y + 10 * k),
             (x - 30 * k, y + 10 * k)], ink)
    for r in (14, 26):
        c.raw('<path d="M%s %s a%s %s 0 0 1 0 %s" %s/>' % (fmt(x + 8 * k), fmt(y - r * k), fmt(r * k), fmt(r * k),
                                                          fmt(2 * r * k), _stroke(ink, 5 * k)))


def rotate(c, x, y, k, ink, col):
    """Turning the screen: a phone with a curved arrow round it."""
    c.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" transform="rotate(-30 %s %s)"/>'
          % (fmt(x - 12 * k), fmt(y - 22 * k), fmt(24 * k), fmt(44 * k), fmt(5 * k), ink, fmt(x), fmt(y)))
    c.raw('<path d="M%s %s a%s %s 0 0 1 %s %s" %s/>' % (fmt(x - 34 * k), fmt(y + 4 * k), fmt(34 * k), fmt(34 * k),
                                                       fmt(52 * k), fmt(-26 * k), _stroke(ink, 5 * k)))
    c.poly2([(x + 22 * k, y - 34 * k), (x + 24 * k, y - 16 * k), (x + 8 * k, y - 22 * k)], ink)


def hand(c, x, y, k, ink, col):
    """A finger tapping: a pointing hand under two ripples."""
    c.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
          % (fmt(x - 8 * k), fmt(y - 26 * k), fmt(14 * k), fmt(40 * k), fmt(7 * k), ink))
    c.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
          % (fmt(x - 16 * k), fmt(y - 2 * k), fmt(40 * k), fmt(34 * k), fmt(12 * k), ink))
    for dx in (10, 18):
        c.raw('<path d="M%s %s v%s" %s/>' % (fmt(x + dx * k - 2 * k), fmt(y + 2 * k), fmt(10 * k),
                                            _stroke(shade(col, 0.8), 3 * k)))
    for r in (10, 18):
        c.raw('<path d="M%s %s a%s %s 0 0 1 %s 0" %s/>' % (fmt(x - 1 * k - r * k), fmt(y - 32 * k), fmt(r * k), fmt(r * k),
                                                          fmt(2 * r * k), _stroke(ink, 3 * k)))


def shield(c, x, y, k, ink, col):
    c.raw('<path d="M%s %s l%s %s v%s q0 %s %s %s q%s %s %s %s v%s z" fill="%s"/>'
          % (fmt(x), fmt(y - 34 * k), fmt(30 * k), fmt(10 * k), fmt(20 * k), fmt(26 * k), fmt(-30 * k), fmt(38 * k),
             fmt(-30 * k), fmt(-12 * k), fmt(-30 * k), fmt(-38 * k), fmt(-20 * k), ink))
    check(c, x + 2 * k, y + 2 * k, k * 0.55, shade(col, 0.85), col)


def idcard(c, x, y, k, ink, col):
    c.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
          % (fmt(x - 36 * k), fmt(y - 24 * k), fmt(72 * k), fmt(48 * k), fmt(7 * k), ink))
    c.circle(x - 16 * k, y - 4 * k, 9 * k, shade(col, 0.85))
    c.raw('<path d="M%s %s a12 10 0 0 1 24 0z" fill="%s"/>' % (fmt(x - 28 * k), fmt(y + 16 * k), shade(col, 0.85)))
    for dy in (-8, 4, 14):
        c.raw('<path d="M%s %s h%s" %s/>' % (fmt(x + 4 * k), fmt(y + dy * k), fmt(24 * k), _stroke(shade(col, 0.85), 4 * k)))


def sprout(c, x, y, k, ink, col):
    """Done growing: a sprout with two leaves."""
    c.raw('<path d="M%s %s v%s" %s/>' % (fmt(x), fmt(y + 30 * k), fmt(-36 * k), _stroke(ink, 6 * k)))
    for sgn in (-1, 1):
        c.raw('<path d="M%s %s q%s %s %s %s q%s %s %s %s z" fill="%s"/>'
              % (fmt(x), fmt(y - 4 * k), fmt(sgn * 8 * k), fmt(-26 * k), fmt(sgn * 32 * k), fmt(-24 * k),
                 fmt(-sgn * 4 * k), fmt(22 * k), fmt(-sgn * 32 * k), fmt(24 * k), ink))


MARKS = {"check": check, "tv": tv, "basket": basket, "box": box, "bomb": bomb, "sickle": sickle, "swap": swap,
         "magnifier": magnifier, "note": note, "speaker": speaker, "rotate": rotate, "hand": hand, "shield": shield,
         "idcard": idcard, "sprout": sprout}


def draw(c, mark, x, y, k, ink, col):
    """True when `mark` is one of these pictures (and it was drawn)."""
    fn = MARKS.get(mark)
    if not fn:
        return False
    fn(c, x, y, k, ink, col)
    return True
