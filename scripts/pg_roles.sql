-- The rights of the coordinator's roles in one pricing database. Run by a superuser while
-- connected to that database, naming the role the coordinator connects as:
--   psql -v owner=zid -d pricing -f pg_roles.sql
-- PostgreSQL lets every role (PUBLIC) call these functions, which reach outside the data:
-- settings, locks every server waits on, other sessions, files, large objects, sleeping,
-- notifications, transaction ids, sequences, SQL run from a text. Revoking them from the
-- reader alone would change nothing; they are revoked from PUBLIC and the owner gets back
-- what the coordinator itself calls.
do $$
declare
  f regprocedure;
begin
  for f in
    select p.oid::regprocedure from pg_proc p
    where p.pronamespace = 'pg_catalog'::regnamespace
      and (p.proname in ('set_config', 'pg_terminate_backend', 'pg_cancel_backend', 'ts_stat',
                         'pg_notify', 'nextval', 'setval', 'currval', 'lastval', 'loread',
                         'lowrite', 'pg_current_xact_id', 'pg_current_xact_id_if_assigned',
                         'pg_xact_status', 'pg_current_snapshot', 'pg_snapshot_xip')
           or p.proname like any (array['pg\_advisory\_%', 'pg\_try\_advisory\_%',
                                        '%\_to\_xml%', 'lo\_%', 'pg\_read\_%', 'pg\_ls\_%',
                                        'pg\_sleep%', 'txid\_%', 'dblink%']))
  loop
    execute format('revoke execute on function %s from public', f);
  end loop;
end $$;
grant execute on function pg_catalog.pg_advisory_xact_lock(integer, integer),
  pg_catalog.pg_advisory_xact_lock(bigint), pg_catalog.nextval(regclass),
  pg_catalog.currval(regclass), pg_catalog.setval(regclass, bigint),
  pg_catalog.setval(regclass, bigint, boolean) to :"owner";
-- Temporary tables are no reader's business either.
revoke temporary on database :"DBNAME" from public;
