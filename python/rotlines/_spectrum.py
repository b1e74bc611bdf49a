"""Spectra of components in LTE: ltespec's physics."""

import numpy as np

from . import _core
from ._units import scalar, value
from ._warn import warn_all

_c_kms = 299792.458
_component_keys = {"name", "tex_k", "fwhm_kms", "vlsr_kms", "size_arcsec", "species",
                   "file", "molecule", "column_cm2", "partition_table", "format"}
_species_keys = {"name", "file", "molecule", "column_cm2", "partition_table", "format"}


def _species(d, where):
    from . import read  # the package's reader, with its warnings
    if "molecule" in d and "file" in d:
        raise ValueError(f"{where}: give 'molecule' or 'file', not both")
    if "molecule" in d:
        mol = d["molecule"]
        if not isinstance(mol, _core.Molecule):
            raise TypeError(f"{where}: 'molecule' must be a rotlines.Molecule")
        if "partition_table" in d or "format" in d:
            raise ValueError(f"{where}: 'partition_table' and 'format' go with 'file'")
    elif "file" in d:
        mol = read(d["file"], d.get("partition_table"), d.get("format"))
    else:
        raise ValueError(f"{where}: needs 'file' or 'molecule'")
    if "column_cm2" not in d:
        raise ValueError(f"{where}: needs 'column_cm2'")
    column = scalar(d["column_cm2"], "cm-2", f"{where}: column_cm2")
    if not (column >= 0 and np.isfinite(column)):
        raise ValueError(f"{where}: column_cm2 must be finite and 0 or above")
    name = d.get("name")
    if name is not None and not isinstance(name, str):
        raise TypeError(f"{where}: 'name' must be a str")
    return {"molecule": mol, "column_cm2": column, "name": name}


def _component(d, k, velocity):
    where = f"components[{k}]"
    if not isinstance(d, dict):
        raise TypeError(f"{where} must be a dict")
    unknown = sorted(set(d) - _component_keys)
    if unknown:
        raise ValueError(f"{where}: unknown key {unknown[0]!r}")
    for key in ("tex_k", "fwhm_kms"):
        if key not in d:
            raise ValueError(f"{where}: needs {key!r}")
    tex = scalar(d["tex_k"], "K", f"{where}: tex_k")
    fwhm = scalar(d["fwhm_kms"], "km / s", f"{where}: fwhm_kms")
    vlsr = scalar(d.get("vlsr_kms", 0.0), "km / s", f"{where}: vlsr_kms")
    size = scalar(d.get("size_arcsec", 0.0), "arcsec", f"{where}: size_arcsec")
    if not (tex > 0 and np.isfinite(tex)):
        raise ValueError(f"{where}: tex_k must be finite and above 0")
    if not (fwhm > 0 and np.isfinite(fwhm)):
        raise ValueError(f"{where}: fwhm_kms must be finite and above 0")
    if not (size >= 0 and np.isfinite(size)):
        raise ValueError(f"{where}: size_arcsec must be finite and 0 or above")
    low_ok = vlsr > -_c_kms
    high_ok = vlsr < _c_kms or velocity == "optical"
    if not (np.isfinite(vlsr) and low_ok and high_ok):
        raise ValueError(f"{where}: vlsr_kms must lie between -c and c "
                         f"(above -c in the optical convention)")
    inline = {k: d[k] for k in _species_keys - {"name"} if k in d}
    if "species" in d:
        if inline:
            raise ValueError(f"{where}: give 'species' or '{sorted(inline)[0]}', not both")
        species = [_species(s, f"{where}: species[{j}]") if isinstance(s, dict)
                   else _not_dict(f"{where}: species[{j}]") for j, s in enumerate(d["species"])]
        if not species:
            raise ValueError(f"{where}: 'species' is empty")
        name = d.get("name")
    else:
        species = [_species(inline, where)]
        name = d.get("name")
    if name is not None and not isinstance(name, str):
        raise TypeError(f"{where}: 'name' must be a str")
    return {"name": name, "tex_k": tex, "fwhm_kms": fwhm, "vlsr_kms": vlsr, "size_arcsec": size,
            "species": species}


def _not_dict(where):
    raise TypeError(f"{where} must be a dict")


def spectrum(components, freq_ghz=None, *, band=None, channel_mhz=None, tbg=2.725,
             beam_arcsec=None, dish_m=None, velocity="radio"):
    """The spectrum of `components` as ltespec computes it.

    `components` is one dict or a list of dicts with the keys of ltespec's
    model file: tex_k, fwhm_kms, vlsr_kms (0), size_arcsec (0: fills the
    beam), name, and the molecule as `file` (with `partition_table`) or
    `molecule` (a rotlines.Molecule) with `column_cm2` — or several in
    `species`, a list of such dicts: one gas whose opacities add.
    The channels: `band` = (lo, hi) GHz cut into `channel_mhz` channels,
    or the channel centres `freq_ghz` (evenly spaced).  Returns
    (freq_ghz, tb_k, tau): the channel centres (ascending), the summed
    brightness (K) and the channel-mean opacity of each component — of
    shape (channels,) for one dict, (components, channels) for a list.
    """
    single = isinstance(components, dict)
    items = [components] if single else components
    if not isinstance(items, (list, tuple)):
        raise TypeError("components must be a dict or a list of dicts")
    if not items:
        raise ValueError("components is empty")
    if velocity not in ("radio", "optical", "relativistic"):
        raise ValueError("velocity must be \"radio\", \"optical\" or \"relativistic\"")
    comps = [_component(d, k, velocity) for k, d in enumerate(items)]
    tbg = scalar(tbg, "K", "tbg")
    beam = 0.0 if beam_arcsec is None else scalar(beam_arcsec, "arcsec", "beam_arcsec")
    dish = 0.0 if dish_m is None else scalar(dish_m, "m", "dish_m")
    if beam_arcsec is not None and dish_m is not None:
        raise ValueError("give beam_arcsec or dish_m, not both")
    if not (beam >= 0 and np.isfinite(beam) and dish >= 0 and np.isfinite(dish)):
        raise ValueError("beam_arcsec and dish_m must be finite and above 0")
    if (freq_ghz is None) == (band is None):
        raise ValueError("give the channels as freq_ghz or as band with channel_mhz")
    centres = None
    if freq_ghz is not None:
        if channel_mhz is not None:
            raise ValueError("channel_mhz goes with band, not with freq_ghz")
        centres = np.ascontiguousarray(value(freq_ghz, "GHz", "freq_ghz").ravel())
        channel = 0.0
    else:
        if channel_mhz is None:
            raise ValueError("band needs channel_mhz")
        lo, hi = (scalar(b, "GHz", "band") for b in band)
        band = [lo, hi]
        channel = scalar(channel_mhz, "MHz", "channel_mhz")
    freq, tb, tau, said = _core.spectrum(comps, centres, band, channel, tbg, beam, dish,
                                         velocity)
    warn_all(said)
    return freq, tb, (tau[0] if single else tau)
