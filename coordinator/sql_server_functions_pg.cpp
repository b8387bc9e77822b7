// SQL Server's functions on PostgreSQL, in schema zid: plain SQL and PL/pgSQL that the
// reader role runs with its own rights (no security definer), calling nothing but ordinary
// text, number and date functions. They follow sql_server_functions.cpp: letter case
// ignored for A-Z, dates as texts.

#include "coordinator/sql_server_functions.h"

namespace zid::coord::sqlserver {

// Builds the SQL text once, on first call, and keeps it for the life of the program; C++
// initialises a function-local static only once even when threads race, so every caller gets a
// reference to the same string. Each statement is "create or replace", so running the text again
// replaces the functions in place. zid.fold lowers only A-Z and maps one character to one
// character, so positions found in a folded copy are valid in the original. zid.replace relies on
// that: it searches the folded copy but copies the untouched pieces from `s`, so their case is
// kept, e.g. replace('AbcABC', 'b', 'x') gives 'AxcAxC'.
const std::string& PostgresFunctions() {
  // zid.charindex raises a start below 1 to 1 and maps the match back by adding st - 1, e.g. ('b',
  // 'abcb', 3) finds 'b' at 2 of 'cb' and returns 4. zid.str clamps decimals to 0..16 and drops
  // one decimal at a time until the rounded text fits: str(123.456, 5, 2) gives '123.46' (6 long),
  // then '123.5'. zid.ts accepts the same separator twice (backreference \2) or the compact
  // YYYYMMDD form, drops fractional seconds and raises an exception quoting at most 40 characters.
  // The week in datepart counts from Sunday: with 1 January on a Saturday, the 2nd is week (2 + 6
  // - 1) / 7 + 1 = 2.
  static const std::string sql = R"sql(
create or replace function zid.fold(text) returns text language sql immutable strict
  parallel safe as $$ select translate($1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') $$;

create or replace function zid.right(text, bigint) returns text language plpgsql immutable
  strict parallel safe as $$
begin
  if $2 < 0 then raise exception 'right: 长度不能为负数'; end if;
  return right($1, least($2, 2147483647)::integer);
end $$;

create or replace function zid.replace(s text, a text, b text) returns text language plpgsql
  immutable strict parallel safe as $$
declare
  ls text := zid.fold(s);
  la text := zid.fold(a);
  result text := '';
  i integer := 1;
  p integer;
begin
  if a = '' then return s; end if;
  loop
    p := strpos(substr(ls, i), la);
    exit when p = 0;
    result := result || substr(s, i, p - 1) || b;
    i := i + p - 1 + length(a);
  end loop;
  return result || substr(s, i);
end $$;

create or replace function zid.charindex(a text, s text, start bigint default 1) returns bigint
  language plpgsql immutable strict parallel safe as $$
declare
  st bigint := greatest(start, 1);
  p integer;
begin
  if a = '' or st > length(s) then return 0; end if;
  p := strpos(substr(zid.fold(s), st::integer), zid.fold(a));
  return case when p = 0 then 0 else p + st - 1 end;
end $$;

create or replace function zid.replicate(text, bigint) returns text language sql immutable
  strict parallel safe as $$ select case when $2 < 0 then null else repeat($1, $2::integer) end $$;

create or replace function zid.str(x double precision, width bigint default 10,
  decimals bigint default 0)
  returns text language plpgsql immutable strict parallel safe as $$
declare
  d integer := least(greatest(decimals, 0), 16);
  r text;
begin
  if width < 1 or width > 8000 then return null; end if;
  loop
    r := round(x::numeric, d)::text;
    if length(r) <= width then return lpad(r, width::integer, ' '); end if;
    exit when d = 0;
    d := d - 1;
  end loop;
  return repeat('*', width::integer);
end $$;

create or replace function zid.ts(t text) returns timestamp language plpgsql immutable strict
  parallel safe as $$
declare
  m text[] := regexp_match(t, '^ *([0-9]{4})(?:([-/.])([0-9]{1,2})\2([0-9]{1,2})|([0-9]{2})([0-9]{2}))(?:[ T]+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2})(?:\.[0-9]*)?)?)? *$');
begin
  if m is null then raise exception '无法把“%”转换为日期', left(t, 40); end if;
  return make_timestamp(m[1]::integer, coalesce(m[3], m[5])::integer,
                        coalesce(m[4], m[6])::integer, coalesce(m[7], '0')::integer,
                        coalesce(m[8], '0')::integer, coalesce(m[9], '0')::integer);
end $$;

create or replace function zid.todatetime(text) returns text language sql immutable strict
  parallel safe as $$ select to_char(zid.ts($1), 'YYYY-MM-DD HH24:MI:SS') $$;

create or replace function zid.todate(text) returns text language sql immutable strict
  parallel safe as $$ select to_char(zid.ts($1), 'YYYY-MM-DD') $$;

create or replace function zid.tonumber(t text) returns numeric language plpgsql immutable
  strict parallel safe as $$
declare
  s text := btrim(t, ' ');
begin
  if s = '' then return 0; end if;
  if s !~ '^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)$' then
    raise exception '无法把“%”转换为数字', left(t, 40);
  end if;
  return s::numeric;
end $$;

create or replace function zid.datestyle(text, integer) returns text language sql immutable
  strict parallel safe as $$
  select to_char(zid.ts($1), case $2
    when 8 then 'HH24:MI:SS' when 108 then 'HH24:MI:SS' when 23 then 'YYYY-MM-DD'
    when 101 then 'MM/DD/YYYY' when 102 then 'YYYY.MM.DD' when 103 then 'DD/MM/YYYY'
    when 111 then 'YYYY/MM/DD' when 112 then 'YYYYMMDD'
    when 21 then 'YYYY-MM-DD HH24:MI:SS.000' when 121 then 'YYYY-MM-DD HH24:MI:SS.000'
    else 'YYYY-MM-DD HH24:MI:SS' end) $$;

create or replace function zid.datepart(part text, d text) returns bigint language plpgsql
  immutable strict parallel safe as $$
declare
  t timestamp := zid.ts(d);
begin
  return case part
    when 'year' then extract(year from t)
    when 'quarter' then extract(quarter from t)
    when 'month' then extract(month from t)
    when 'dayofyear' then extract(doy from t)
    when 'day' then extract(day from t)
    when 'weekday' then extract(dow from t) + 1
    when 'week' then (extract(doy from t) + extract(dow from date_trunc('year', t)) - 1)::integer / 7 + 1
    when 'hour' then extract(hour from t)
    when 'minute' then extract(minute from t)
    when 'second' then floor(extract(second from t))
  end;
end $$;

create or replace function zid.dateadd(part text, n bigint, d text) returns text
  language plpgsql immutable strict parallel safe as $$
declare
  t timestamp := zid.ts(d);
  k integer := n::integer;
begin
  t := case part
    when 'year' then t + make_interval(years => k)
    when 'quarter' then t + make_interval(months => 3 * k)
    when 'month' then t + make_interval(months => k)
    when 'week' then t + make_interval(weeks => k)
    when 'hour' then t + make_interval(hours => k)
    when 'minute' then t + make_interval(mins => k)
    when 'second' then t + make_interval(secs => k)
    else t + make_interval(days => k)
  end;
  return to_char(t, 'YYYY-MM-DD HH24:MI:SS');
end $$;

create or replace function zid.datediff(part text, a text, b text) returns bigint
  language plpgsql immutable strict parallel safe as $$
declare
  x timestamp := zid.ts(a);
  y timestamp := zid.ts(b);
begin
  return case part
    when 'year' then extract(year from y) - extract(year from x)
    when 'quarter' then (extract(year from y) * 4 + extract(quarter from y))
                      - (extract(year from x) * 4 + extract(quarter from x))
    when 'month' then (extract(year from y) * 12 + extract(month from y))
                    - (extract(year from x) * 12 + extract(month from x))
    when 'week' then floor((y::date - date '1970-01-04') / 7.0)
                   - floor((x::date - date '1970-01-04') / 7.0)
    when 'hour' then floor(extract(epoch from y) / 3600) - floor(extract(epoch from x) / 3600)
    when 'minute' then floor(extract(epoch from y) / 60) - floor(extract(epoch from x) / 60)
    when 'second' then floor(extract(epoch from y)) - floor(extract(epoch from x))
    else y::date - x::date
  end;
end $$;

create or replace function zid.re_char(c text, in_class boolean) returns text language sql
  immutable strict parallel safe as $$
  select case when strpos(case when in_class then '\]^-[' else '\^$.|?*+()[]{}' end, c) > 0
              then '\' || c else c end $$;

create or replace function zid.like_regex(p text) returns text language plpgsql immutable
  strict parallel safe as $$
declare
  r text := '^';
  n integer := length(p);
  i integer := 1;
  j integer;
  e integer;
  k integer;
  neg boolean;
  cls text;
  c text;
begin
  while i <= n loop
    c := substr(p, i, 1);
    if c = '%' then
      r := r || '.*';
    elsif c = '_' then
      r := r || '.';
    elsif c = '[' and strpos(substr(p, i + 1), ']') > 0 then
      j := i + 1;
      neg := substr(p, j, 1) = '^';
      if neg then j := j + 1; end if;
      e := strpos(substr(p, j), ']');
      if e = 0 then
        r := r || '\[';
      else
        e := j + e - 1;
        cls := '';
        k := j;
        while k < e loop
          if k + 2 < e and substr(p, k + 1, 1) = '-' then
            cls := cls || zid.re_char(substr(p, k, 1), true) || '-'
                       || zid.re_char(substr(p, k + 2, 1), true);
            k := k + 3;
          else
            cls := cls || zid.re_char(substr(p, k, 1), true);
            k := k + 1;
          end if;
        end loop;
        if cls = '' then
          r := r || case when neg then '.' else '(?!.).' end;
        else
          r := r || '[' || case when neg then '^' else '' end || cls || ']';
        end if;
        i := e;
      end if;
    else
      r := r || zid.re_char(c, false);
    end if;
    i := i + 1;
  end loop;
  return r || '$';
end $$;

grant execute on function zid.fold(text), zid.right(text, bigint),
  zid.replace(text, text, text), zid.charindex(text, text, bigint),
  zid.replicate(text, bigint), zid.str(double precision, bigint, bigint), zid.ts(text),
  zid.todatetime(text), zid.todate(text), zid.tonumber(text), zid.datestyle(text, integer),
  zid.datepart(text, text), zid.dateadd(text, bigint, text), zid.datediff(text, text, text),
  zid.re_char(text, boolean), zid.like_regex(text), zid.len(text), zid.zid_left(text, bigint)
  to zid_reader;
)sql";
  // In zid.dateadd every part not named, day included, adds days, and n must fit an integer.
  // zid.datediff counts weeks from the Sunday 1970-01-04, so Saturday 1970-01-10 to Sunday
  // 1970-01-11 is 1. zid.like_regex reads "[" as a class only when a "]" follows; "a-c" is a range
  // only with a character after the "-", so "[a-]" holds a and a literal "-". An empty "[]" can
  // never match, while "[^]" matches any one character. The ^...$ anchors make the regular
  // expression cover the whole value. The grant lets zid_reader execute the functions.
  return sql;
}

}  // namespace zid::coord::sqlserver
